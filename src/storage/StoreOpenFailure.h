#pragma once

#include <filesystem>
#include <string>

namespace purso {

// Why the journal could not be opened, for a person and for the ways on that a front end
// offers. The file was left as it was in every case.
struct StoreOpenFailure {
    enum class Kind {
        damaged,       // not a database, or a damaged one
        newerSchema,   // written by a newer version of Purso
        notOurs,       // a database of another program
        noPermission,  // the file or its folder cannot be read or written by this account
        busy,          // another program held it locked for longer than the busy timeout
        unusablePath,  // a link that leads nowhere or to something that is not a regular file
        other,         // anything else (a full disk, an input/output error, ...)
    };
    Kind kind = Kind::other;
    std::filesystem::path file;
    std::string message;  // names the file and what is wrong

    friend bool operator==(const StoreOpenFailure&, const StoreOpenFailure&) = default;
};

// True when putting the file aside and starting again (from a backup) is a way on: the file
// is there and this build will not use it. A busy journal is in use by another program and is
// never moved; a path that leads nowhere holds nothing to keep.
inline bool canBeSetAside(StoreOpenFailure::Kind kind) {
    using Kind = StoreOpenFailure::Kind;
    return kind == Kind::damaged || kind == Kind::newerSchema || kind == Kind::notOurs || kind == Kind::noPermission;
}

}  // namespace purso
