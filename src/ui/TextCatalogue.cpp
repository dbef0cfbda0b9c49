#include "ui/TextCatalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <string>
#include <utility>
#include <vector>

#include "text/LocalizedText.h"

namespace purso::ui {

namespace {

// The texts of Qt's own dialogs that Qt's translations lack (Qt Quick Dialogs' file dialog's
// labels in Qt 6.4), from the catalogue. Installed after Qt's, so it is asked first, and answers
// only for its own texts.
class MissingQtTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (!context || !sourceText || qstrcmp(context, "FileDialog") != 0) return {};
        for (const auto& [source, key] : {std::pair{"File name", "fileDialogFileName"}, std::pair{"Filter", "fileDialogFilter"}})
            if (qstrcmp(sourceText, source) == 0) return QString::fromStdString(localizedText("Window", key));
        return {};
    }
};

}  // namespace

QString TextCatalogue::text(const QString& table, const QString& key) const {
    return QString::fromStdString(localizedText(table.toStdString(), key.toStdString()));
}

QString TextCatalogue::format(const QString& table, const QString& key, const QVariantList& values) const {
    std::vector<TextValue> arguments;
    arguments.reserve(static_cast<std::size_t>(values.size()));
    for (const auto& value : values) {
        bool whole = false;
        const auto number = value.toLongLong(&whole);
        const bool isNumber = value.typeId() != QMetaType::QString && whole &&
                              (value.typeId() != QMetaType::Double || value.toDouble() == static_cast<double>(number));
        if (isNumber)
            arguments.emplace_back(static_cast<std::int64_t>(number));
        else
            arguments.emplace_back(value.toString().toStdString());
    }
    return QString::fromStdString(localizedFormat(table.toStdString(), key.toStdString(), arguments));
}

int installQtTranslations(QCoreApplication& application) {
    // Those of an earlier language go first (the window's tests start windows in either).
    static std::string installedFor;
    static std::vector<QTranslator*> installed;
    const std::string language = currentLanguage();
    if (installedFor == language) return static_cast<int>(installed.size());
    installedFor = language;
    for (auto* translator : installed) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    installed.clear();
    const QLocale locale(QString::fromStdString(language));
    // Qt's own month names and key names follow the catalogue's language too.
    if (QLocale().language() != locale.language()) QLocale::setDefault(locale);
    if (locale.language() == QLocale::English) return 0;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase: the platform's standard buttons (Save, Cancel) and key names; qtdeclarative: the
    // texts of Qt Quick Dialogs' own file dialog.
    for (const char* module : {"qtbase", "qtdeclarative"}) {
        auto* translator = new QTranslator(&application);
        if (translator->load(locale, QString::fromLatin1(module), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator))
            installed.push_back(translator);
        else
            delete translator;
    }
    auto* missing = new MissingQtTexts(&application);
    QCoreApplication::installTranslator(missing);
    installed.push_back(missing);
    return static_cast<int>(installed.size());
}

}  // namespace purso::ui
