#pragma once

#include <string>

// Whether a file written aside reaches the disk before it replaces the old one: a kept life
// is worth the wait, a setting changed by a key press is not.
enum class AsideWrite { Synced, Cached };

// BYTES as the whole of PATH, or PATH left as it was: written to a new file of our own
// beside it (on the same file system for the rename, and nothing already there used, not
// even a link), readable by all as the player's umask allows, then renamed over it. False,
// with the system's reason, when it could not be.
bool replaceFileWhole(const std::string& path, const std::string& bytes, AsideWrite how,
                      std::string* reason);
