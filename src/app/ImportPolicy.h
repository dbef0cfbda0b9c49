#pragma once

namespace purso {

// How an imported file meets the journal.
enum class ImportPolicy {
    add,      // every valid line becomes a new entry
    replace,  // every stored entry goes first, then every valid line becomes a new entry
    join      // only lines that equal no stored entry become new entries
};

}  // namespace purso
