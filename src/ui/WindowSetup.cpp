#include "ui/WindowSetup.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QStringList>

#include "ui/TintedIconProvider.h"

// The Purso.Window module's type registration (made by qt_add_qml_module): naming it links the
// module's registration into the program.
void qml_register_types_Purso_Window();

namespace purso::ui {

void configureApplication() {
    QGuiApplication::setApplicationName(QStringLiteral("Purso"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Purso"));
    QGuiApplication::setDesktopFileName(QStringLiteral("purso"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/purso/images/purso.svg")));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The symbol names map on Breeze names, whatever the desktop's own theme. Platforms without
    // a desktop theme (offscreen, bare X servers) know no icon folders, so name the XDG ones.
    QStringList searchPaths = QIcon::themeSearchPaths();
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const auto& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString icons = dir + QStringLiteral("/icons");
        if (!searchPaths.contains(icons)) searchPaths.push_back(icons);
    }
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(QStringLiteral("breeze"));
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    volatile auto registration = &qml_register_types_Purso_Window;
    Q_UNUSED(registration);
}

void prepareEngine(QQmlEngine& engine) {
    // Where the Purso.Window module lies among the resources (qt_add_qml_module's prefix).
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("tinted"), new TintedIconProvider);
}

QUrl moduleFile(const QString& name) { return QUrl(QStringLiteral("qrc:/qt/qml/Purso/Window/") + name); }

}  // namespace purso::ui
