#include "ui/CellListModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QVariantMap>

#include "kit/TableDataSource.h"
#include "ui/SymbolIcons.h"
#include "ui/WindowAppearance.h"

namespace purso::ui {

namespace {

QString accessoryName(CellAccessory accessory) {
    switch (accessory) {
        case CellAccessory::none: return QStringLiteral("none");
        case CellAccessory::disclosureIndicator: return QStringLiteral("disclosureIndicator");
        case CellAccessory::checkmark: return QStringLiteral("checkmark");
    }
    return QStringLiteral("none");
}

// A part of a whole (a bar's place or length, a track): between 0 and `most`, nothing for a
// value that is not a number.
constexpr double kNoLimit = std::numeric_limits<double>::max();
double part(double value, double most = 1) { return std::isfinite(value) ? std::clamp(value, 0.0, most) : 0.0; }

QVariant optionalText(const std::optional<std::string>& text) {
    if (!text) return {};
    return QString::fromStdString(*text);
}

}  // namespace

CellListModel::CellListModel(WindowAppearance& appearance, TableSource source, QObject* parent)
    : QAbstractListModel(parent), appearance_(appearance), source_(std::move(source)) {
    connect(&appearance_, &WindowAppearance::changed, this, [this] {
        if (rows_.empty()) return;
        emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1),
                         {TitleColorRole, SubtitleColorRole, ValueColorRole, BarsRole, SlicesRole});
    });
}

int CellListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CellListModel::color(const std::optional<DynamicColor>& color) const {
    if (!color) return {};
    return appearance_.resolve(*color);
}

QVariant CellListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(rows_.size())) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const Cell& cell = cellAt(index.row());
    switch (role) {
        case TitleRole: return QString::fromStdString(cell.title);
        case TitleSizeRole: return cell.titleFont.size;
        case TitleBoldRole: return cell.titleFont.bold;
        case TitleColorRole: return color(cell.titleColor);
        case SubtitleRole: return optionalText(cell.subtitle);
        case SubtitleSizeRole: return cell.subtitleFont.size;
        case SubtitleBoldRole: return cell.subtitleFont.bold;
        case SubtitleColorRole: return color(cell.subtitleColor);
        case ValueTextRole: return optionalText(cell.valueText);
        case ValueSizeRole: return cell.valueFont.size;
        case ValueBoldRole: return cell.valueFont.bold;
        case ValueColorRole: return color(cell.valueColor);
        case AccessoryRole: return accessoryName(cell.accessory);
        case AccessoryIconRole: return iconForAccessory(cell.accessory);
        case BarsRole: {
            // Each bar stays on its track: it starts within it and ends at its end at the latest.
            QVariantList bars;
            for (const auto& bar : cell.bars) {
                const double start = part(bar.start);
                bars.push_back(QVariantMap{{QStringLiteral("start"), start},
                                           {QStringLiteral("fraction"), part(bar.fraction, 1.0 - start)},
                                           {QStringLiteral("color"), appearance_.resolve(bar.color)}});
            }
            return bars;
        }
        case BarTrackRole: return part(cell.barTrack);
        case SlicesRole: {
            QVariantList slices;
            for (const auto& slice : cell.slices)
                slices.push_back(QVariantMap{{QStringLiteral("name"), QString::fromStdString(slice.name)},
                                             {QStringLiteral("fraction"), part(slice.fraction, kNoLimit)},
                                             {QStringLiteral("color"), appearance_.resolve(slice.color)},
                                             {QStringLiteral("id"), QString::fromStdString(slice.id)},
                                             {QStringLiteral("accessibleName"),
                                              QString::fromStdString(slice.accessibleName)}});
            return slices;
        }
        case SelectableRole: return cell.selectable;
        case DeletableRole: return cell.deletable;
        case ActionTitleRole: return optionalText(cell.actionTitle);
        case RowHeightRole: return cell.height.value_or(0.0);
        case SectionTitleRole: return row.firstInSection ? optionalText(row.sectionTitle) : QVariant{};
        case FirstInSectionRole: return row.firstInSection;
        case SwitchValueRole: return cell.switchValue ? QVariant(*cell.switchValue) : QVariant{};
        case CheckableRole: return cell.checkable;
        case AccessibleNameRole: return optionalText(cell.accessibleName);
        default: return {};
    }
}

QHash<int, QByteArray> CellListModel::roleNames() const {
    return {{TitleRole, "title"},
            {TitleSizeRole, "titleSize"},
            {TitleBoldRole, "titleBold"},
            {TitleColorRole, "titleColor"},
            {SubtitleRole, "subtitle"},
            {SubtitleSizeRole, "subtitleSize"},
            {SubtitleBoldRole, "subtitleBold"},
            {SubtitleColorRole, "subtitleColor"},
            {ValueTextRole, "valueText"},
            {ValueSizeRole, "valueSize"},
            {ValueBoldRole, "valueBold"},
            {ValueColorRole, "valueColor"},
            {AccessoryRole, "accessory"},
            {AccessoryIconRole, "accessoryIcon"},
            {BarsRole, "bars"},
            {BarTrackRole, "barTrack"},
            {SlicesRole, "slices"},
            {SelectableRole, "selectable"},
            {DeletableRole, "deletable"},
            {ActionTitleRole, "actionTitle"},
            {RowHeightRole, "rowHeight"},
            {SectionTitleRole, "sectionTitle"},
            {FirstInSectionRole, "firstInSection"},
            {SwitchValueRole, "switchValue"},
            {CheckableRole, "checkable"},
            {AccessibleNameRole, "accessibleName"}};
}

std::vector<CellListModel::Row> CellListModel::read(const TableDataSource* table) {
    std::vector<Row> rows;
    if (!table) return rows;
    for (int section = 0; section < table->numberOfSections(); ++section) {
        const auto title = table->titleForHeader(section);
        for (int row = 0; row < table->numberOfRows(section); ++row)
            rows.push_back({{section, row}, row == 0 ? title : std::nullopt, row == 0});
    }
    return rows;
}

const Cell& CellListModel::cellAt(int row) const {
    if (!lastCell_ || lastCell_->first != row) {
        const auto* table = source_ ? source_() : nullptr;
        lastCell_.emplace(row, table ? table->cell(rows_[static_cast<std::size_t>(row)].indexPath) : Cell{});
    }
    return lastCell_->second;
}

void CellListModel::rowsChanged() {
    lastCell_.reset();
    if (!rows_.empty()) emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
}

void CellListModel::reload(const TableDataSource* table) {
    auto fresh = read(table);
    lastCell_.reset();
    if (fresh.size() != rows_.size()) {
        beginResetModel();
        rows_ = std::move(fresh);
        endResetModel();
        return;
    }
    // Screens read their lists anew each time they come back; a list of the same length is
    // read again in place, which keeps it where the user had scrolled it.
    rows_ = std::move(fresh);
    rowsChanged();
}

void CellListModel::remove(const ScreenChange& change, const TableDataSource* table) {
    auto fresh = read(table);
    lastCell_.reset();
    std::vector<int> leaving;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const IndexPath at = rows_[static_cast<std::size_t>(i)].indexPath;
        const bool named = change.kind == ScreenChange::Kind::deleteRows
                               ? std::find(change.rows.begin(), change.rows.end(), at) != change.rows.end()
                               : std::find(change.sections.begin(), change.sections.end(), at.section) !=
                                     change.sections.end();
        if (named) leaving.push_back(i);
    }
    if (leaving.empty() || rows_.size() - leaving.size() != fresh.size()) {
        beginResetModel();
        rows_ = std::move(fresh);
        endResetModel();
        return;
    }
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
        beginRemoveRows({}, *it, *it);
        rows_.erase(rows_.begin() + *it);
        lastCell_.reset();
        endRemoveRows();
    }
    // What remains moved up: new positions, perhaps a header that now starts a section.
    rows_ = std::move(fresh);
    rowsChanged();
}

std::optional<IndexPath> CellListModel::indexPath(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return std::nullopt;
    return rows_[static_cast<std::size_t>(row)].indexPath;
}

int CellListModel::rowOf(IndexPath indexPath) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].indexPath == indexPath) return static_cast<int>(i);
    return -1;
}

}  // namespace purso::ui
