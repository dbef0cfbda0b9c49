/*
 * Turns a step of the journal's history into the localized line shown for it. The step's kind is
 * mapped to a fixed word, and that word is also the key, or the start of the key, under which the
 * line's format is looked up in one text table. The lines for undo and redo build the plain
 * description first and wrap it in a format of their own. Nothing is kept between calls: each
 * result depends on the step, the amount text and the localized texts.
 */
#include "common/StepDescription.h"

#include "text/LocalizedText.h"

namespace purso {

namespace {

constexpr const char* kTable = "History";

}  // namespace

std::string_view stepKindName(JournalStep::Kind kind) {
    using Kind = JournalStep::Kind;
    // These words are also lookup keys in the text table, so a changed spelling here needs the
    // same change there. A value outside the listed kinds falls through to "change".
    switch (kind) {
        case Kind::addEntry: return "addEntry";
        case Kind::editEntry: return "editEntry";
        case Kind::deleteEntry: return "deleteEntry";
        case Kind::deleteDay: return "deleteDay";
        case Kind::deleteMonth: return "deleteMonth";
        case Kind::createCategory: return "createCategory";
        case Kind::renameCategory: return "renameCategory";
        case Kind::deleteCategory: return "deleteCategory";
        case Kind::mergeCategories: return "mergeCategories";
        case Kind::createSubcategory: return "createSubcategory";
        case Kind::renameSubcategory: return "renameSubcategory";
        case Kind::deleteSubcategory: return "deleteSubcategory";
        case Kind::batchChange: return "batchChange";
        case Kind::importAdd: return "importAdd";
        case Kind::importJoin: return "importJoin";
        case Kind::importReplace: return "importReplace";
        case Kind::restore: return "restore";
    }
    return "change";
}

std::string stepDescription(const JournalStep& step, std::string_view amountText) {
    using Kind = JournalStep::Kind;
    const std::string amount(amountText);
    const std::int64_t count = step.count;
    // An import of text that came from no file has no name to show.
    const bool named = !step.subject.empty();
    // The arguments are handed over in order, so each case has to agree with the text stored under
    // its key.
    switch (step.kind) {
        case Kind::addEntry:
        case Kind::editEntry:
        case Kind::deleteEntry:
            return localizedFormat(kTable, stepKindName(step.kind), {amount, step.subject});
        case Kind::deleteDay:
        case Kind::deleteMonth:
            return localizedFormat(kTable, stepKindName(step.kind), {count});
        case Kind::createCategory:
        case Kind::createSubcategory:
            return localizedFormat(kTable, stepKindName(step.kind), {step.subject});
        case Kind::renameCategory:
        case Kind::renameSubcategory:
            return localizedFormat(kTable, stepKindName(step.kind), {step.subject, step.detail});
        case Kind::deleteCategory:
        case Kind::deleteSubcategory:
        case Kind::batchChange:
            return localizedFormat(kTable, stepKindName(step.kind), {step.subject, count});
        case Kind::mergeCategories:
            // The detail comes before the subject here, the reverse of the rename cases above.
            return localizedFormat(kTable, stepKindName(step.kind), {step.detail, step.subject, count});
        case Kind::importAdd:
        case Kind::importJoin:
        case Kind::importReplace:
        case Kind::restore: {
            // An importAdd step with a subject uses the key "importAdd" with the subject and the
            // count; with an empty subject it uses "importAddUnnamed" with the count alone.
            const std::string key = std::string(stepKindName(step.kind)) + (named ? "" : "Unnamed");
            return named ? localizedFormat(kTable, key, {step.subject, count}) : localizedFormat(kTable, key, {count});
        }
    }
    // Only a kind outside the cases gets here, and its line is empty.
    return {};
}

std::string undoneDescription(const JournalStep& step, std::string_view amountText) {
    // The finished description goes in as a single argument, so "Deleted 12.50, Groceries" becomes
    // "Undone: Deleted 12.50, Groceries".
    return localizedFormat(kTable, "undone", {stepDescription(step, amountText)});
}

std::string redoneDescription(const JournalStep& step, std::string_view amountText) {
    return localizedFormat(kTable, "redone", {stepDescription(step, amountText)});
}

}  // namespace purso
