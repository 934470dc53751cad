/*
 * Finds the first numbered name that is not taken, comparing upper-cased texts in a hash set.
 */
#include "mainwindow/dialogs/free_prog_name.h"

#include "platform/codec.h"

#include <unordered_set>

std::string FirstFreeProgName(std::string_view base, const std::vector<std::string>& taken) {
    std::unordered_set<std::string> folded;
    for (const std::string& name : taken)
        folded.insert(Utf8ToUpper(name));
    // With base "Graph" and "graph1" and "Graph2" taken, 1 and 2 clash and "Graph3" is returned.
    for (unsigned long long n = 1;; ++n) {
        std::string candidate = std::string(base) + std::to_string(n);
        if (!folded.contains(Utf8ToUpper(candidate)))
            return candidate;
    }
}
