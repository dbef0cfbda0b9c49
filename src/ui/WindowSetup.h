#pragma once

#include <QString>
#include <QUrl>

class QQmlEngine;

namespace purso::ui {

// What the window needs before and around its QML, for the main window and the startup problem's
// window alike.

// Once, after the QGuiApplication exists and before any FrontEnd: style, icon theme, names, and
// the QML types of the Purso.Window module.
void configureApplication();

// What every engine of the window's QML needs: the module's place and the tinted icons.
void prepareEngine(QQmlEngine& engine);

// The URL of one of the Purso.Window module's QML files.
QUrl moduleFile(const QString& name);

}  // namespace purso::ui
