#pragma once

#include "kit/TableViewController.h"
#include "ui/CellListModel.h"
#include "ui/ScreenObject.h"

namespace purso::ui {

// A table screen: its rows, its search field, and row taps, swipe-deletes and search text
// passed back to it.
class TableScreenObject : public ScreenObject {
    Q_OBJECT
    Q_PROPERTY(QObject* cells READ cells CONSTANT)
    Q_PROPERTY(bool hasSearchBar READ hasSearchBar NOTIFY searchBarChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchBarChanged)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder NOTIFY searchBarChanged)
    Q_PROPERTY(bool dimsBackgroundDuringSearch READ dimsBackgroundDuringSearch NOTIFY searchBarChanged)
    Q_PROPERTY(bool dismissesKeyboardOnDrag READ dismissesKeyboardOnDrag NOTIFY searchBarChanged)
    Q_PROPERTY(int highlightedRow READ highlightedRow NOTIFY highlightedRowChanged)
    // A search runs and its answer has not come yet.
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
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
    QString openTitle() const;
    QString clearSearchTitle() const;
    QString searchingTitle() const;
    QString searchTitle() const;

    // Rows are counted through the list as QML shows it.
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void commitDelete(int row);
    Q_INVOKABLE void setSearchText(const QString& text);

    void refresh() override;

signals:
    void searchBarChanged();
    void highlightedRowChanged();
    void searchingChanged();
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
};

}  // namespace purso::ui
