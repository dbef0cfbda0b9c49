#include "ui/TableScreenObject.h"

#include <QRectF>

#include "layout/MultilineHorizontalStackLayout.h"
#include "text/LocalizedText.h"
#include "ui/ScreenRegistry.h"

namespace purso::ui {

TableScreenObject::TableScreenObject(std::shared_ptr<TableViewController> screen, ScreenRegistry& registry)
    : ScreenObject(screen, registry), cells_(registry.appearance(), [this]() -> const TableDataSource* {
          auto* table = this->table();
          return table ? table->tableDataSource() : nullptr;
      }) {
    cells_.reload(screen->tableDataSource());
}

void TableScreenObject::select(int row) {
    const auto indexPath = cells_.indexPath(row);
    if (!indexPath) return;
    postTo<TableViewController>([at = *indexPath](TableViewController& screen) { screen.didSelectRow(at); });
}

void TableScreenObject::commitDelete(int row) {
    const auto indexPath = cells_.indexPath(row);
    if (!indexPath) return;
    postTo<TableViewController>([at = *indexPath](TableViewController& screen) { screen.commitDelete(at); });
}

void TableScreenObject::setSearchText(const QString& text) {
    postTo<TableViewController>([text = text.toStdString()](TableViewController& screen) { screen.setSearchText(text); });
}

void TableScreenObject::tapSlice(int row, const QString& sliceId) {
    const auto indexPath = cells_.indexPath(row);
    if (!indexPath) return;
    postTo<TableViewController>([at = *indexPath, id = sliceId.toStdString()](TableViewController& screen) {
        screen.didTapSlice(at, id);
    });
}

void TableScreenObject::pressFooterButton(int index) {
    if (index < 0 || index >= footerButtons_.size()) return;
    postTo<TableViewController>([index](TableViewController& screen) { screen.didPressFooterButton(index); });
}

QVariantMap TableScreenObject::legendLayout(const QVariantList& entryWidths, qreal entryHeight, qreal width) const {
    std::vector<LayoutSize> sizes;
    sizes.reserve(static_cast<std::size_t>(entryWidths.size()));
    for (const auto& entryWidth : entryWidths) sizes.push_back({entryWidth.toDouble(), entryHeight});
    const auto layout = MultilineHorizontalStackLayout{}.layout(sizes, width);
    QVariantList frames;
    for (const auto& item : layout.items) {
        const auto& at = item.frameInStack;
        frames.push_back(QRectF(at.x, at.y, at.width, at.height));
    }
    return {{QStringLiteral("frames"), frames}, {QStringLiteral("height"), layout.intrinsicHeight}};
}

QString TableScreenObject::openTitle() const { return QString::fromStdString(localizedText("Common", "open")); }

QString TableScreenObject::clearSearchTitle() const {
    return QString::fromStdString(localizedText("Common", "clearSearch"));
}

QString TableScreenObject::searchTitle() const { return QString::fromStdString(localizedText("Common", "search")); }

QString TableScreenObject::searchingTitle() const { return QString::fromStdString(localizedText("Common", "searching")); }

void TableScreenObject::screenChanged(const ScreenChange& change) {
    auto* screen = table();
    if (!screen) return;
    switch (change.kind) {
        case ScreenChange::Kind::reloadData:
        case ScreenChange::Kind::content:
            setHighlightedRow(-1);
            cells_.reload(screen->tableDataSource());
            break;
        case ScreenChange::Kind::deleteRows:
        case ScreenChange::Kind::deleteSections:
            setHighlightedRow(-1);
            cells_.remove(change, screen->tableDataSource());
            break;
        case ScreenChange::Kind::endEditing: emit closeSwipe(); break;
        case ScreenChange::Kind::selectRow:
            if (!change.rows.empty()) setHighlightedRow(cells_.rowOf(change.rows.front()));
            break;
        case ScreenChange::Kind::deselectRow: setHighlightedRow(-1); break;
        default: break;
    }
    refresh();
}

void TableScreenObject::refresh() {
    ScreenObject::refresh();
    auto* screen = table();
    if (!screen) return;
    QStringList footer;
    for (const auto& title : screen->footerButtons()) footer.push_back(QString::fromStdString(title));
    if (footer != footerButtons_) {
        footerButtons_ = std::move(footer);
        emit footerButtonsChanged();
    }
    const bool searching = screen->isSearching();
    if (searching != searching_) {
        searching_ = searching;
        emit searchingChanged();
    }
    const auto& bar = screen->searchBar();
    const bool has = bar.has_value();
    const QString text = has ? QString::fromStdString(bar->text) : QString();
    const QString placeholder = has ? QString::fromStdString(bar->placeholder) : QString();
    const bool dims = has && bar->dimsBackgroundDuringSearch;
    const bool dismisses = !has || bar->dismissesKeyboardInteractively;
    if (has == hasSearchBar_ && text == searchText_ && placeholder == searchPlaceholder_ && dims == dimsBackground_ &&
        dismisses == dismissesKeyboard_)
        return;
    hasSearchBar_ = has;
    searchText_ = text;
    searchPlaceholder_ = placeholder;
    dimsBackground_ = dims;
    dismissesKeyboard_ = dismisses;
    emit searchBarChanged();
}

void TableScreenObject::setHighlightedRow(int row) {
    if (row == highlightedRow_) return;
    highlightedRow_ = row;
    emit highlightedRowChanged();
}

}  // namespace purso::ui
