#pragma once

namespace purso {

// What an import does with the entries already stored.
enum class ImportPolicy {
    add,      // every valid line becomes a new entry
    replace,  // every stored entry goes first
    join,     // only lines equal to no stored entry (and to no earlier line) become entries
};

}  // namespace purso
