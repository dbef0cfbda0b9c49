#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QVariantList>

class QCoreApplication;
class QTranslator;

namespace purso::ui {

// The text catalogue (settings/LocalizedText.h) as QML reaches it, as the Purso.Window module's
// singleton `Texts`: every text the QML itself shows or names for the accessibility bus comes from here,
// in the catalogue's current language.
class TextCatalogue final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Texts)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The text of (table, key); the key itself when the pair is missing.
    Q_INVOKABLE QString text(const QString& table, const QString& key) const;
    // The text of (table, key) as an ICU message pattern filled with `values` in order: whole
    // numbers go in as counts (plural forms), anything else as text.
    Q_INVOKABLE QString format(const QString& table, const QString& key, const QVariantList& values) const;
};

// Qt's own texts (the file dialog's buttons and labels, the key names) in the catalogue's current
// language: loads Qt's translations for it from Qt's translations folder into `application`, once.
// Returns how many translators are installed (none for English).
int installQtTranslations(QCoreApplication& application);

}  // namespace purso::ui
