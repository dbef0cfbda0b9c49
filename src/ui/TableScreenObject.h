#pragma once

#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "kit/TableViewController.h"
#include "ui/CellListModel.h"
#include "ui/ScreenObject.h"

namespace purso::ui {

// A table screen: its rows, its search field, and row taps, swipe-deletes and search text
// passed back to it.
class TableScreenObject : public purso::ui::ScreenObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen objects come from the screen registry")
    Q_PROPERTY(QObject* cells READ cells CONSTANT)
    Q_PROPERTY(bool hasSearchBar READ hasSearchBar NOTIFY searchBarChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchBarChanged)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder NOTIFY searchBarChanged)
    Q_PROPERTY(bool dimsBackgroundDuringSearch READ dimsBackgroundDuringSearch NOTIFY searchBarChanged)
    Q_PROPERTY(bool dismissesKeyboardOnDrag READ dismissesKeyboardOnDrag NOTIFY searchBarChanged)
    Q_PROPERTY(int highlightedRow READ highlightedRow NOTIFY highlightedRowChanged)
    // A search runs and its answer has not come yet.
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    // Titles of the buttons under the list, in order.
    Q_PROPERTY(QStringList footerButtons READ footerButtons NOTIFY footerButtonsChanged)
    // Texts of the row menu and the search field's controls, in the current language.
    Q_PROPERTY(QString openTitle READ openTitle CONSTANT)
    Q_PROPERTY(QString clearSearchTitle READ clearSearchTitle CONSTANT)
    Q_PROPERTY(QString searchingTitle READ searchingTitle CONSTANT)
    Q_PROPERTY(QString searchTitle READ searchTitle CONSTANT)

public:
    TableScreenObject(std::shared_ptr<TableViewController> screen, ScreenRegistry& registry);

    QObject* cells() { return &cells_; }
    bool hasSearchBar() const { return hasSearchBar_; }
    QString searchText() const { return searchText_; }
    QString searchPlaceholder() const { return searchPlaceholder_; }
    bool dimsBackgroundDuringSearch() const { return dimsBackground_; }
    bool dismissesKeyboardOnDrag() const { return dismissesKeyboard_; }
    int highlightedRow() const { return highlightedRow_; }
    bool searching() const { return searching_; }
    QStringList footerButtons() const { return footerButtons_; }
    QString openTitle() const;
    QString clearSearchTitle() const;
    QString searchingTitle() const;
    QString searchTitle() const;

    // Rows are counted through the list as QML shows it.
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void commitDelete(int row);
    Q_INVOKABLE void setSearchText(const QString& text);
    // A tap on the slice `sliceId` of the chart in a row.
    Q_INVOKABLE void tapSlice(int row, const QString& sliceId);
    Q_INVOKABLE void pressFooterButton(int index);

    // Where a chart's legend entries go: left to right in lines of `width`, 5 apart and 2 between
    // lines, from the entries' widths and their common height. Gives "frames" (a rect per
    // entry, in the legend) and "height" (the legend's).
    Q_INVOKABLE QVariantMap legendLayout(const QVariantList& entryWidths, qreal entryHeight, qreal width) const;

    void refresh() override;

signals:
    void searchBarChanged();
    void highlightedRowChanged();
    void searchingChanged();
    void footerButtonsChanged();
    // A swiped row closes: its delete was refused or failed.
    void closeSwipe();

protected:
    void screenChanged(const ScreenChange& change) override;
    TableViewController* table() const { return dynamic_cast<TableViewController*>(controller()); }

private:
    void setHighlightedRow(int row);

    CellListModel cells_;
    bool hasSearchBar_ = false;
    QString searchText_;
    QString searchPlaceholder_;
    bool dimsBackground_ = false;
    bool dismissesKeyboard_ = true;
    int highlightedRow_ = -1;
    bool searching_ = false;
    QStringList footerButtons_;
};

}  // namespace purso::ui
