#pragma once

#include <functional>

#include <optional>
#include <string>
#include <vector>

#include <QAbstractListModel>

#include "kit/Cell.h"
#include "kit/IndexPath.h"
#include "kit/ScreenChange.h"

namespace purso {
class TableDataSource;
}

namespace purso::ui {

class WindowAppearance;

// A table's rows for a QML ListView: the sections laid out one after the other, each row
// carrying its section's header title when it is the section's first. Colours are resolved for
// the window's appearance.
class CellListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        TitleSizeRole,
        TitleBoldRole,
        TitleColorRole,
        SubtitleRole,
        SubtitleSizeRole,
        SubtitleBoldRole,
        SubtitleColorRole,
        ValueTextRole,
        ValueSizeRole,
        ValueBoldRole,
        ValueColorRole,
        AccessoryRole,
        AccessoryIconRole,
        BarsRole,
        BarTrackRole,
        SlicesRole,
        SelectableRole,
        DeletableRole,
        ActionTitleRole,
        RowHeightRole,
        SectionTitleRole,
        FirstInSectionRole,
        SwitchValueRole,
        CheckableRole,
        AccessibleNameRole
    };

    // Where the rows' cells come from: the screen's table in use, asked at each read (nothing
    // once the screen has gone).
    using TableSource = std::function<const TableDataSource*()>;

    CellListModel(WindowAppearance& appearance, TableSource source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Reads the table's shape again (sections and rows); a row's cell is made only when the
    // view asks for it, so a list of a million entries costs no more than the rows on screen.
    void reload(const TableDataSource* table);
    // Rows or sections already gone from the table leave the list one by one, so the view can
    // animate them; anything that does not add up reloads the whole list.
    void remove(const ScreenChange& change, const TableDataSource* table);

    // The table position of a row of the list; nothing when there is no such row.
    std::optional<IndexPath> indexPath(int row) const;
    int rowOf(IndexPath indexPath) const;

private:
    struct Row {
        IndexPath indexPath;
        std::optional<std::string> sectionTitle;
        bool firstInSection = false;
        friend bool operator==(const Row&, const Row&) = default;
    };

    static std::vector<Row> read(const TableDataSource* table);
    QVariant color(const std::optional<DynamicColor>& color) const;

    // The cell of a row of the list, made anew unless it is the one last asked for (the view
    // reads a row's roles one after another).
    const Cell& cellAt(int row) const;
    // Tells the view that every row may read differently (contents change in place).
    void rowsChanged();

    WindowAppearance& appearance_;
    TableSource source_;
    std::vector<Row> rows_;
    mutable std::optional<std::pair<int, Cell>> lastCell_;
};

}  // namespace purso::ui
