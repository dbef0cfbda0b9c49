// history, undo and redo: the journal's history as the store keeps it, each step taken back or
// reapplied in one transaction of the store.
#include <fmt/core.h>
#include <fmt/format.h>

#include <charconv>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "common/StepDescription.h"
#include "model/DateService.h"

namespace purso::cli {

namespace {

// A positive whole number, as `history` prints step identifiers and a limit is counted.
std::optional<std::int64_t> positiveNumber(std::string_view text) {
    // The whole text has to be the number: "12x" stops from_chars before the end, while " 12" and
    // "+12" fail at once because from_chars skips no blanks and takes no plus sign. "0" and "-3"
    // parse but fall to the check for values below 1, and a number too large for 64 bits comes
    // back as an error, not a wrapped value.
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end || value < 1) return std::nullopt;
    return value;
}

// The step's amount as the CLI prints amounts: the user's format, income with a "+".
std::string amountText(CliContext& context, const JournalStep& step) {
    // A step without an amount gives an empty text, which the description functions receive as it
    // is. Zero is not income here, so it gets no plus sign.
    if (!step.amount) return {};
    return signedAmount(context.amounts().amountText(*step.amount), *step.amount > 0);
}

// When the step was made, as the local wall clock read then.
TimeStamp localTime(CliContext& context, const JournalStep& step) {
    return wallClockTime(step.madeAt, context.dependencies().clock().timeZone());
}

// One step as both commands print it in JSON, so `history`, undo and redo share one set of keys. A
// missing amount becomes null and its key stays; the raw amount stands beside a description that
// carries the formatted one.
nlohmann::json stepJson(CliContext& context, const JournalStep& step) {
    return {{"id", step.id},
            {"kind", std::string(stepKindName(step.kind))},
            {"madeAt", isoDateTime(localTime(context, step))},
            {"count", step.count},
            {"amount", step.amount ? nlohmann::json(*step.amount) : nlohmann::json(nullptr)},
            {"subject", step.subject},
            {"detail", step.detail},
            {"origin", step.origin},
            {"undone", step.undone},
            {"description", stepDescription(step, amountText(context, step))}};
}

// "14 (Changed 3.00, Food), 13 (...)": the steps a refusal names.
std::string stepList(CliContext& context, const std::vector<JournalStep>& steps) {
    std::vector<std::string> named;
    named.reserve(steps.size());
    for (const auto& step : steps)
        named.push_back(fmt::format("{} ({})", step.id, stepDescription(step, amountText(context, step))));
    // For an empty list the join gives an empty string, and the refusal then ends after its colon.
    return fmt::format("{}", fmt::join(named, ", "));
}

// One line on the standard error for each reason the store gives, exit code 1.
int refused(CliContext& context, const HistoryRefusal& refusal, bool isUndo, std::optional<std::int64_t> step) {
    using Reason = HistoryRefusal::Reason;
    // The verb and the phrase below are put into several messages, so each must read well in the
    // middle of a sentence: "cannot undo step 14" or "cannot redo the step undone last".
    const std::string verb = isUndo ? "undo" : "redo";
    const std::string which = step ? fmt::format("step {}", *step)
                                   : std::string(isUndo ? "the latest step" : "the step undone last");
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when a reason is added.
    switch (refusal.reason) {
        case Reason::nothingToUndo: return fail(kFailure, "nothing to undo");
        case Reason::nothingToRedo: return fail(kFailure, "nothing to redo");
        case Reason::unknownStep:
            return fail(kFailure, fmt::format("{} is not in the history (never made, or no longer kept); "
                                              "`purso-cli history` lists the steps kept",
                                              step ? fmt::format("step {}", *step) : std::string("the step")));
        case Reason::alreadyUndone:
            return fail(kFailure, fmt::format("{} is undone already", which));
        case Reason::notUndone:
            return fail(kFailure, fmt::format("{} is not undone: there is nothing of it to redo", which));
        case Reason::laterChanges:
            // Only undo can take the later steps along, so only its message names --with-later.
            // For redo the blocking steps are listed without an option to offer.
            if (isUndo)
                return fail(kFailure, fmt::format("cannot undo {}: later steps changed it again: {}; "
                                                  "use --with-later to undo them too, newest first",
                                                  which, stepList(context, refusal.later)));
            return fail(kFailure, fmt::format("cannot redo {}: steps made since changed what it would change: {}",
                                              which, stepList(context, refusal.later)));
        case Reason::missingParent:
            return fail(kFailure, fmt::format("cannot {} {}: it would file entries under a category or "
                                              "subcategory that is gone",
                                              verb, which));
        case Reason::storeFailed:
            return fail(kFailure, fmt::format("could not {}: {}", verb, storeFailure(context.dependencies().storage())));
    }
    // Reached only when the reason matches none of the cases above; the function still has to
    // return an exit code then.
    return fail(kFailure, fmt::format("could not {}", verb));
}

}  // namespace

// Prints the steps in the order the store returns them, as a JSON array or one line each. The
// limit is parsed before the history is read, so a bad one ends as a usage error without that
// read.
int historyCommand(Session& session, const HistoryArguments& arguments) {
    std::optional<std::int64_t> limit;
    if (arguments.limit) {
        limit = positiveNumber(*arguments.limit);
        if (!limit) return fail(kUsageError, fmt::format("bad limit '{}': give a whole number from 1", *arguments.limit));
    }

    auto& context = session.context();
    auto& storage = context.dependencies().storage();
    auto steps = storage.history();
    if (!steps) return fail(kFailure, "the journal's history could not be read: " + storeFailure(storage));
    // The limit only ever shortens: with 5 steps, a limit of 3 keeps the first three and a limit
    // of 10 changes nothing. Without the size check, resize would pad the list with empty steps.
    // The cast is sound because positiveNumber lets no negative value through.
    if (limit && static_cast<std::size_t>(*limit) < steps->size()) steps->resize(static_cast<std::size_t>(*limit));

    if (session.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& step : *steps) list.push_back(stepJson(context, step));
        printJson(list);
        return 0;
    }
    for (const auto& step : *steps) {
        // Cuts the seconds off and puts a blank in place of the separator: "2024-05-03T14:07:09"
        // becomes "2024-05-03T14:07" and then "2024-05-03 14:07". Index 10 is the character right
        // after the ten of the date.
        const auto when = isoDateTime(localTime(context, step)).substr(0, 16).replace(10, 1, " ");
        fmt::print("{:>6}  {}  {:<9}  {}{}\n", step.id, when, step.origin,
                   stepDescription(step, amountText(context, step)), step.undone ? "  (undone)" : "");
    }
    return 0;
}

// Serves both undo and redo; isUndo picks the store call, the wording and the JSON key. Without a
// step given, the store receives an empty optional and chooses the step itself.
int undoCommand(Session& session, const UndoArguments& arguments, bool isUndo) {
    std::optional<std::int64_t> step;
    if (arguments.step) {
        step = positiveNumber(*arguments.step);
        if (!step)
            return fail(kUsageError,
                        fmt::format("bad step '{}': give a step's id as `purso-cli history` lists it", *arguments.step));
    }

    auto& context = session.context();
    JournalHistoryService& history = context.dependencies().storage();
    // Redo has no counterpart to withLater, so that argument has no effect on it. Either call
    // returns the steps concerned or a refusal that refused() turns into a message.
    const auto outcome = isUndo ? history.undo(step, arguments.withLater, arguments.dryRun)
                                : history.redo(step, arguments.dryRun);
    if (!outcome) return refused(context, outcome.error(), isUndo, step);

    if (session.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& done : *outcome) list.push_back(stepJson(context, done));
        // The key names the direction, "undone" or "redone", also for a dry run; a reader of the
        // output has to look at "dryRun" to know whether the journal was changed.
        printJson({{"dryRun", arguments.dryRun}, {isUndo ? "undone" : "redone", list}});
        return 0;
    }
    for (const auto& done : *outcome) {
        const auto amount = amountText(context, done);
        if (arguments.dryRun)
            fmt::print("Would {}: {}\n", isUndo ? "undo" : "redo", stepDescription(done, amount));
        else
            fmt::print("{}\n", isUndo ? undoneDescription(done, amount) : redoneDescription(done, amount));
    }
    return 0;
}

}  // namespace purso::cli
