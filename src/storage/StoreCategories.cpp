// The store's categories and subcategories: lists, names, counts, and the lookups by name that
// entries and imports file under.

#include "storage/SqliteStoreInternals.h"

#include "storage/TextMatching.h"

namespace purso {

// Both category lists come from here. The whole table is read, and matching and ordering are done
// in memory. Absent text, or text that is blank once trimmed, lists everything. A read that throws
// gives fetchFailed rather than the part collected so far.
StorageResult<std::vector<Category>> SqliteStore::listCategories(
    std::optional<std::string_view> text) {
    if (!mainUsable(false)) return std::unexpected(Error::fetchFailed);
    try {
        std::string needle;
        const bool filtered = text && !trimmed(*text).empty();
        if (filtered) needle = foldedForSearch(*text);
        std::vector<Category> result;
        SQLite::Statement query(main_->db(), "SELECT id, name FROM Category");
        while (query.executeStep()) {
            auto category = RecordMapper::makeCategory(query, shared_->spaces);
            // A row the mapper cannot turn into a category is left out; it does not fail the list.
            if (!category) continue;
            // The name is folded the same way as the needle, so both sides are compared in one
            // form.
            if (filtered && !containsFolded(foldedForSearch(category->data.name), needle)) continue;
            result.push_back(std::move(*category));
        }
        // The query has no ORDER BY, so the order comes from this sort alone. It runs after the
        // filter and so compares only the names that are kept.
        sortByLocalizedName<Category>(result, [](const Category& c) -> const std::string& { return c.data.name; });
        return result;
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(Error::fetchFailed);
    }
}

StorageResult<std::vector<Category>> SqliteStore::categories() { return listCategories(std::nullopt); }

StorageResult<std::vector<Category>> SqliteStore::categoriesMatching(std::string_view text) {
    return listCategories(text);
}

// Works as listCategories does, but inside one category. A category that does not resolve is an
// error, while one that holds no subcategories gives an empty list, so callers can tell the two
// apart.
StorageResult<std::vector<Subcategory>> SqliteStore::listSubcategories(
    const Identifier<Category>& category, std::optional<std::string_view> text) {
    const auto row = resolve(category);
    if (!row) return std::unexpected(Error::gettingObjectByIdFailed);
    try {
        std::string needle;
        const bool filtered = text && !trimmed(*text).empty();
        if (filtered) needle = foldedForSearch(*text);
        std::vector<Subcategory> result;
        SQLite::Statement query(main_->db(), "SELECT id, name FROM Subcategory WHERE heldBy = ?");
        query.bind(1, *row);
        while (query.executeStep()) {
            auto subcategory = RecordMapper::makeSubcategory(query, shared_->spaces);
            if (!subcategory) continue;
            if (filtered && !containsFolded(foldedForSearch(subcategory->data.name), needle)) continue;
            result.push_back(std::move(*subcategory));
        }
        sortByLocalizedName<Subcategory>(result,
                                         [](const Subcategory& s) -> const std::string& { return s.data.name; });
        return result;
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(Error::fetchFailed);
    }
}

StorageResult<std::vector<Subcategory>> SqliteStore::subcategories(
    const Identifier<Category>& category) {
    return listSubcategories(category, std::nullopt);
}

StorageResult<std::vector<Subcategory>> SqliteStore::subcategoriesMatching(
    const Identifier<Category>& category, std::string_view text) {
    return listSubcategories(category, text);
}

// Names are stored composed (the schema's upgrade composed those of older versions), so a name is
// taken when its composed form is stored: one probe of the name's index.
bool SqliteStore::categoryNameTaken(std::string_view name) {
    // An unusable store answers "taken", as a failed read does below, so createCategory and
    // renameCategory refuse a name that could not be checked.
    if (!mainUsable(false)) return true;
    try {
        SQLite::Statement query(main_->db(), "SELECT 1 FROM Category WHERE name = ? LIMIT 1");
        query.bind(1, composedName(name));
        return firstId(query).has_value();
    } catch (const std::exception&) {
        return true;  // names that cannot be read cannot be shown to be free
    }
}

// Has three answers: taken, free, or nullopt when the names could not be read. The callers treat
// nullopt as taken. Names are compared only within one category, so "Fruit" can exist under both
// "Food" and "Garden".
std::optional<bool> SqliteStore::subcategoryNameTaken(std::int64_t category,
                                                                       std::string_view name) {
    if (!mainUsable(false)) return std::nullopt;
    try {
        SQLite::Statement query(main_->db(), "SELECT 1 FROM Subcategory WHERE heldBy = ? AND name = ? LIMIT 1");
        query.bind(1, category);
        query.bind(2, composedName(name));
        return firstId(query).has_value();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

StorageDone SqliteStore::createCategory(std::string_view name) {
    // Checked before change() is entered, so a duplicate name begins no journal step.
    if (categoryNameTaken(name)) return std::unexpected(Error::anObjectWithTheSameNameAlreadyExists);
    return change(Error::insertNewObjectFailed, [&]() -> StorageDone {
        auto step = beginStep(*main_, JournalStep::Kind::createCategory);
        SQLite::Statement insert(main_->db(), "INSERT INTO Category(name, step) VALUES(?, ?)");
        insert.bind(1, composedName(name));
        // The row carries the id of the step that made it, which is why the step has to begin
        // before the insert.
        insert.bind(2, step.id());
        insert.exec();
        step.describe(std::nullopt, composedName(name));
        // The step is finished last, once the row is written and the step described. The other
        // change lambdas here end the same way.
        pendingStep_ = step.finish();
        return {};
    });
}

// Does the write for both renames. The table is told from the statement's text: if "Subcategory"
// appears in it, the subcategory branch is taken, otherwise the category one. The statement must
// take its parameters in the order name, step id, row id. Nothing here looks for duplicates, so
// callers must have done that.
StorageDone SqliteStore::writeName(const char* sql, std::int64_t row, std::string_view name) {
    const bool subcategory = std::string_view(sql).find("Subcategory") != std::string_view::npos;
    return change(Error::contextNotSaved, [&]() -> StorageDone {
        auto step = beginStep(*main_, subcategory ? JournalStep::Kind::renameSubcategory
                                                  : JournalStep::Kind::renameCategory);
        const auto bindRow = [&](SQLite::Statement& s) { s.bind(1, row); };
        SQLite::Statement old(main_->db(), subcategory ? "SELECT name FROM Subcategory WHERE id = ?"
                                                       : "SELECT name FROM Category WHERE id = ?");
        old.bind(1, row);
        // The old name has to be read before the update replaces it. Renaming "Food" to
        // "Groceries" describes the step with both names, old one first.
        if (old.executeStep()) step.describe(std::nullopt, old.getColumn(0).getString(), composedName(name));
        old.reset();
        // The row is logged while it still holds its old values, so this has to stay above the
        // update.
        if (subcategory) step.subcategories(StepRecorder::changed, "id = ?", bindRow);
        else step.categories(StepRecorder::changed, "id = ?", bindRow);
        SQLite::Statement update(main_->db(), sql);
        update.bind(1, composedName(name));
        update.bind(2, step.id());
        update.bind(3, row);
        update.exec();
        pendingStep_ = step.finish();
        return {};
    });
}

StorageDone SqliteStore::renameCategory(const Identifier<Category>& category,
                                                          std::string_view name) {
    if (categoryNameTaken(name)) return std::unexpected(Error::anObjectWithTheSameNameAlreadyExists);
    const auto row = resolve(category);
    if (!row) return std::unexpected(Error::gettingObjectByIdFailed);
    return writeName("UPDATE Category SET name = ?, step = ? WHERE id = ?", *row, name);
}

// Removes the category with its entries and subcategories in one change. All the logging comes
// before the first DELETE, because the selections it uses would no longer find the rows
// afterwards.
StorageDone SqliteStore::deleteCategory(const Identifier<Category>& category) {
    const auto row = resolve(category);
    if (!row) return std::unexpected(Error::gettingObjectByIdFailed);
    return change(Error::contextNotSaved, [&]() -> StorageDone {
        auto& db = main_->db();
        auto step = beginStep(*main_, JournalStep::Kind::deleteCategory);
        const auto bindRow = [&](SQLite::Statement& s) { s.bind(1, *row); };
        SQLite::Statement name(db, "SELECT name FROM Category WHERE id = ?");
        name.bind(1, *row);
        if (name.executeStep()) step.describe(std::nullopt, name.getColumn(0).getString());
        name.reset();
        step.records(StepRecorder::deleted, "r.toCategory = ?", bindRow);
        // Counted while the entries still exist. A count that cannot be read is recorded as 0 and
        // does not stop the deletion.
        step.setCount(categoryRecordsCount(category).value_or(0));
        // Logs the entries that survive but lose their subcategory. IS NOT, unlike <>, also
        // matches entries whose category is NULL. Entries of this category are excluded because
        // they were just logged as deleted.
        step.records(StepRecorder::changed,
                     "r.toCategory IS NOT ?1 AND r.toSubcategory IN (SELECT id FROM Subcategory WHERE heldBy = ?1)",
                     bindRow, StepRecorder::filing);
        step.subcategories(StepRecorder::deleted, "heldBy = ?", bindRow);
        step.categories(StepRecorder::deleted, "id = ?", bindRow);
        // Goes before the detach, so that the update touches only survivors. With category 3
        // holding subcategory 7, an entry filed under 3 and 7 is deleted here, while one filed
        // under 4 and 7 stays and then has its subcategory set to NULL.
        SQLite::Statement records(db, "DELETE FROM Record WHERE toCategory = ?");
        records.bind(1, *row);
        records.exec();
        // Entries filed elsewhere keep living without the subcategory that goes.
        SQLite::Statement detach(db,
                                 "UPDATE Record SET toSubcategory = NULL, step = ? WHERE toSubcategory IN "
                                 "(SELECT id FROM Subcategory WHERE heldBy = ?)");
        detach.bind(1, step.id());
        detach.bind(2, *row);
        detach.exec();
        // Has to follow the detach, which finds the subcategories through heldBy. With these rows
        // gone first, it would match nothing and leave entries pointing at missing subcategories.
        SQLite::Statement subcategories(db, "DELETE FROM Subcategory WHERE heldBy = ?");
        subcategories.bind(1, *row);
        subcategories.exec();
        SQLite::Statement self(db, "DELETE FROM Category WHERE id = ?");
        self.bind(1, *row);
        self.exec();
        deleteEmptyBuckets(*main_);
        pendingStep_ = step.finish();
        return {};
    });
}

// The statement must take the row as its one parameter and return the count in its first column.
// Nullopt means the count is unknown (no row, an unusable store, a failed read), while 0 means
// there are none.
std::optional<int> SqliteStore::countOf(const char* sql, std::optional<std::int64_t> row) {
    if (!row || !mainUsable(false)) return std::nullopt;
    try {
        SQLite::Statement count(main_->db(), sql);
        count.bind(1, *row);
        if (!count.executeStep()) return std::nullopt;
        return count.getColumn(0).getInt();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int> SqliteStore::subcategoriesCount(const Identifier<Category>& category) {
    return countOf("SELECT count(*) FROM Subcategory WHERE heldBy = ?", resolve(category));
}

std::optional<int> SqliteStore::categoryRecordsCount(const Identifier<Category>& category) {
    return countOf("SELECT count(*) FROM Record WHERE toCategory = ?", resolve(category));
}

std::optional<int> SqliteStore::subcategoryRecordsCount(const Identifier<Subcategory>& subcategory) {
    return countOf("SELECT count(*) FROM Record WHERE toSubcategory = ?", resolve(subcategory));
}

StorageDone SqliteStore::createSubcategory(std::string_view name,
                                                             const Identifier<Category>& category) {
    const auto row = resolve(category);
    // A category that cannot be found cannot be shown to have the name free.
    const auto taken = row ? subcategoryNameTaken(*row, name) : std::nullopt;
    // One error covers three cases: the category does not resolve, its names cannot be read, or
    // the name is in use. Past this line the row is known to be set, which the lambda's use of
    // *row relies on.
    if (!taken || *taken) return std::unexpected(Error::anObjectWithTheSameNameAlreadyExists);
    return change(Error::insertNewObjectFailed, [&]() -> StorageDone {
        auto step = beginStep(*main_, JournalStep::Kind::createSubcategory);
        SQLite::Statement insert(main_->db(), "INSERT INTO Subcategory(name, heldBy, step) VALUES(?, ?, ?)");
        insert.bind(1, composedName(name));
        insert.bind(2, *row);
        insert.bind(3, step.id());
        insert.exec();
        SQLite::Statement held(main_->db(), "SELECT name FROM Category WHERE id = ?");
        held.bind(1, *row);
        // The description puts the category first: "Fruit" made under "Food" reads "Food: Fruit".
        // If the category's row is not found, the name stands alone.
        step.describe(std::nullopt, (held.executeStep() ? held.getColumn(0).getString() + ": " : std::string()) +
                                        composedName(name));
        held.reset();
        pendingStep_ = step.finish();
        return {};
    });
}

// The caller gives only the subcategory, so the category holding it is looked up first and the new
// name is then checked among that category's subcategories.
StorageDone SqliteStore::renameSubcategory(const Identifier<Subcategory>& subcategory,
                                                             std::string_view name) {
    const auto row = resolve(subcategory);
    if (!row) return std::unexpected(Error::gettingObjectByIdFailed);
    std::optional<std::int64_t> category;
    try {
        SQLite::Statement heldBy(main_->db(), "SELECT heldBy FROM Subcategory WHERE id = ?");
        heldBy.bind(1, *row);
        // A NULL heldBy leaves the category unset, and so does a read that throws. Both end in
        // gettingObjectByIdFailed below.
        if (heldBy.executeStep() && !heldBy.isColumnNull(0)) category = heldBy.getColumn(0).getInt64();
    } catch (const std::exception&) {
    }
    if (!category) return std::unexpected(Error::gettingObjectByIdFailed);
    // The raw row number is wrapped as an identifier and resolved again, so a holder that does not
    // resolve refuses the rename.
    const auto categoryRow = resolve(Identifier<Category>(shared_->spaces.category, *category));
    const auto taken = categoryRow ? subcategoryNameTaken(*categoryRow, name) : std::nullopt;
    if (!taken || *taken) return std::unexpected(Error::anObjectWithTheSameNameAlreadyExists);
    return writeName("UPDATE Subcategory SET name = ?, step = ? WHERE id = ?", *row, name);
}

// Entries are matched by subcategory alone, so those filed under another category go as well.
// deleteCategory differs: it keeps such entries and clears their subcategory.
StorageDone SqliteStore::deleteSubcategory(const Identifier<Subcategory>& subcategory) {
    // The entries go with it, not to the bare category.
    return deleteWithEntries(resolve(subcategory), "DELETE FROM Record WHERE toSubcategory = ?",
                             "DELETE FROM Subcategory WHERE id = ?");
}

// Finds the category or creates it, on the connection it is given and without entering change()
// itself. The bulk change may be null, in which case nothing is cached and no step is written.
// Nullopt means that nothing was inserted and no row was found either.
std::optional<std::int64_t> SqliteStore::categoryNamed(StoreConnection& c, BulkChange* bulk,
                                                                        std::string_view name) {
    // Names are kept composed (NFC), so "Café" typed on one system and imported from another is
    // one category. The insert itself asks the name's unique index whether the name is stored; only
    // a name that is looks its row up.
    std::string key = composedName(name);
    if (bulk) {
        if (auto it = bulk->categories.find(key); it != bulk->categories.end()) return it->second;
    }
    std::optional<std::int64_t> id;
    auto& insert = c.statement("INSERT INTO Category(name, step) VALUES(?, ?) ON CONFLICT(name) DO NOTHING");
    insert.bind(1, key);
    // Without a step the parameter stays unbound and is stored as NULL. Fetching the statement
    // cleared its bindings, so an id from an earlier call cannot remain.
    if (bulk && bulk->step) insert.bind(2, bulk->step->id());
    // The result is the number of rows changed: 1 for a new name, 0 when the conflict clause
    // skipped the insert. The last insert rowid is read only in the first case, since a skipped
    // insert leaves it at an older value.
    if (insert.exec() == 1) {
        id = c.db().getLastInsertRowid();
        if (bulk) bulk->madeCategories.insert(*id);
    } else {
        auto& find = c.statement("SELECT id FROM Category WHERE name = ? LIMIT 1");
        find.bind(1, key);
        id = firstId(find);
        if (!id) return std::nullopt;
    }
    // Caching under the composed form lets later entries with this name return without any SQL.
    // The key is moved only here, after its last use.
    if (bulk) bulk->categories.emplace(std::move(key), *id);
    return id;
}

std::optional<std::int64_t> SqliteStore::subcategoryNamed(StoreConnection& c, BulkChange* bulk,
                                                                           std::int64_t category,
                                                                           std::string_view name) {
    // The key pairs the category's row with the composed name, so equal names under different
    // categories stay separate in the cache.
    std::pair<std::int64_t, std::string> key{category, composedName(name)};
    if (bulk) {
        if (auto it = bulk->subcategories.find(key); it != bulk->subcategories.end()) return it->second;
    }
    std::optional<std::int64_t> id;
    // A category made during this bulk change began with no subcategories, and those added through
    // here since are cached. A cache miss therefore already proves the name is new, and the query
    // is skipped.
    if (!bulk || !bulk->madeCategories.contains(category)) {
        auto& find = c.statement("SELECT id FROM Subcategory WHERE heldBy = ? AND name = ? LIMIT 1");
        find.bind(1, category);
        find.bind(2, key.second);
        id = firstId(find);
    }
    if (!id) {
        // This insert has no conflict clause, unlike the one for categories, so the search above
        // has to come first.
        auto& insert = c.statement("INSERT INTO Subcategory(name, heldBy, step) VALUES(?, ?, ?)");
        insert.bind(1, key.second);
        insert.bind(2, category);
        if (bulk && bulk->step) insert.bind(3, bulk->step->id());
        if (insert.exec() != 1) return std::nullopt;
        id = c.db().getLastInsertRowid();
    }
    if (bulk) bulk->subcategories[std::move(key)] = *id;
    return id;
}

StorageDone SqliteStore::mergeCategory(const Identifier<Category>& from, const Identifier<Category>& into) {
    const auto fromRow = resolve(from);
    const auto intoRow = resolve(into);
    // Merging a category into itself is refused, as the final DELETE would remove the very
    // category meant to stay.
    if (!fromRow || !intoRow || *fromRow == *intoRow) return std::unexpected(Error::gettingObjectByIdFailed);
    return change(Error::contextNotSaved, [&]() -> StorageDone {
        auto& db = main_->db();
        auto step = beginStep(*main_, JournalStep::Kind::mergeCategories);
        SQLite::Statement names(db, "SELECT (SELECT name FROM Category WHERE id = ?1), (SELECT name FROM Category WHERE id = ?2)");
        names.bind(1, *intoRow);
        names.bind(2, *fromRow);
        if (names.executeStep()) step.describe(std::nullopt, names.getColumn(0).getString(), names.getColumn(1).getString());
        names.reset();
        const auto bindFrom = [&](SQLite::Statement& s) { s.bind(1, *fromRow); };
        // Logs the entries filed directly under the category that goes. The later selection
        // excludes them, so none is logged by both.
        step.records(StepRecorder::changed, "r.toCategory = ?", bindFrom, StepRecorder::filing);
        // The subcategories of the category that stays, by composed name.
        std::map<std::string, std::int64_t> kept;
        SQLite::Statement held(db, "SELECT id, name FROM Subcategory WHERE heldBy = ? AND name IS NOT NULL");
        held.bind(1, *intoRow);
        while (held.executeStep()) kept.emplace(composedName(held.getColumn(1).getString()), held.getColumn(0).getInt64());
        // The plan is complete before anything is written. If the staying category has "Fruit" as
        // 5 and the leaving one has "Fruit" as 9 and "Bread" as 10, the plan is (9, 5) and (10,
        // none): 9 is joined into 5 and 10 is moved. A subcategory without a name gets no twin.
        std::vector<std::pair<std::int64_t, std::optional<std::int64_t>>> moves;  // subcategory, its twin
        SQLite::Statement leaving(db, "SELECT id, name FROM Subcategory WHERE heldBy = ?");
        leaving.bind(1, *fromRow);
        while (leaving.executeStep()) {
            std::optional<std::int64_t> twin;
            if (!leaving.isColumnNull(1)) {
                if (auto it = kept.find(composedName(leaving.getColumn(1).getString())); it != kept.end())
                    twin = it->second;
            }
            moves.emplace_back(leaving.getColumn(0).getInt64(), twin);
        }
        // Entries of another category filed under a subcategory of this one (the journal does not
        // forbid it) are joined too: logged as changed before they are.
        step.records(StepRecorder::changed,
                     "r.toCategory IS NOT ?1 AND r.toSubcategory IN (SELECT id FROM Subcategory WHERE heldBy = ?1)",
                     bindFrom, StepRecorder::filing);
        // A subcategory with a twin will disappear and is logged as deleted; one without only
        // changes its holder.
        for (const auto& [subcategory, twin] : moves) {
            const auto bindOne = [&](SQLite::Statement& s) { s.bind(1, subcategory); };
            step.subcategories(twin ? StepRecorder::deleted : StepRecorder::changed, "id = ?", bindOne);
        }
        step.categories(StepRecorder::deleted, "id = ?", bindFrom);
        SQLite::Statement join(db, "UPDATE Record SET toSubcategory = ?, step = ? WHERE toSubcategory = ?");
        SQLite::Statement drop(db, "DELETE FROM Subcategory WHERE id = ?");
        SQLite::Statement move(db, "UPDATE Subcategory SET heldBy = ?, step = ? WHERE id = ?");
        for (const auto& [subcategory, twin] : moves) {
            if (twin) {
                // SQLite refuses new bindings on a statement that has run until it is reset, and
                // these three are reused on each round.
                join.reset();
                join.bind(1, *twin);
                join.bind(2, step.id());
                join.bind(3, subcategory);
                join.exec();
                // Dropped only after its entries point at the twin, so none is left with a missing
                // subcategory.
                drop.reset();
                drop.bind(1, subcategory);
                drop.exec();
            } else {
                move.reset();
                move.bind(1, *intoRow);
                move.bind(2, step.id());
                move.bind(3, subcategory);
                move.exec();
            }
        }
        SQLite::Statement records(db, "UPDATE Record SET toCategory = ?, step = ? WHERE toCategory = ?");
        records.bind(1, *intoRow);
        records.bind(2, step.id());
        records.bind(3, *fromRow);
        records.exec();
        // Comes last, when the entries and subcategories have already been given to the category
        // that stays.
        SQLite::Statement self(db, "DELETE FROM Category WHERE id = ?");
        self.bind(1, *fromRow);
        self.exec();
        pendingStep_ = step.finish();
        return {};
    });
}

}  // namespace purso
