#pragma once

#include <QJSEngine>
#include <QQmlEngine>
#include <QVariant>

namespace purso::ui {

// The objects a window hands to its own QML engine as singletons of the Purso.Window module
// (FrontEnd, Appearance, Problem): each engine reaches the ones of the window that made it,
// and the window keeps owning them.
template <class T>
void provideSingleton(QQmlEngine& engine, T& object) {
    engine.setProperty(T::staticMetaObject.className(), QVariant::fromValue(static_cast<QObject*>(&object)));
}

// The object provided to `engine` for the singleton T (the QML_SINGLETON's create()); null when
// none was, which QML reports as an error where the singleton is used.
template <class T>
T* providedSingleton(QJSEngine* engine) {
    auto* object = engine ? qobject_cast<T*>(engine->property(T::staticMetaObject.className()).template value<QObject*>()) : nullptr;
    if (object) QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

}  // namespace purso::ui
