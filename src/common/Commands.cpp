/*
 * Holds the single table of per-command texts and values, one row per TCommand, and hands out rows
 * by the command's numeric value. A compile-time check proves that the rows are in enum order and
 * that there are exactly three. That check is what lets Describe index the table directly, without
 * a search.
 */
#include "common/Commands.h"

#include <cstddef>

namespace {

// The ports (10000, 10002, 10003) are the port edits' values as the window is built, until the settings file is read.
constexpr TCommandDescription kCommandDescriptions[] = {
    {TCommand::Slew, L"Slew",
     17, L"Slew: ", 10000, L"8",
     L"Socket: Listening for slew...", L"Slew control disabled (NOT listening for slew)", L": Slew:   connected to ",
     L"Socket: waiting for slew connection...", L"Your mount reports that it is unable to use the slew feature.",
     L"Scope control Error",
     true, L"<br>Stellarium has not been configured for slew.",
     L"   Slew Port to:   ", L"   Primary Slew Key to:   ", L"   Alt Slew Key to:   "},
    {TCommand::Sync, L"Sync",
     44, L"Sync: ", 10002, L"3",
     L"Socket: Listening for sync...", L"Sync control disabled (NOT listening for sync) ", L": Sync:   connected to ",
     L"Socket: waiting for synch connection...", L"Your mount reports that it is unable to use the sync feature.",
     L"Scope Control Error",
     false, L"<br>Stellarium has not been configured for sync.",
     L"   Sync Port to:   ", L"   Primary Sync Key to:   ", L"   Alt Sync Key to:   "},
    {TCommand::Cancel, L"Cancel",
     71, L"Cancel: ", 10003, L"5",
     L"Socket: Listening for cancel...", L"Cancel control disabled (NOT listening for cancel)",
     L": Cancel: connected to ", L"Socket: waiting for cancel connection...", nullptr, nullptr,
     false, L"<br>Stellarium has not been configured for cancel.",
     L"   Cancel Port to: ", L"   Primary Cancel Key to: ", L"   Alt Cancel Key to: "},
};

// Describe looks a row up by the command's value.
constexpr bool InCommandOrder() {
    // Compares each row's command with its index. Swapping the Sync and Cancel rows, for instance,
    // puts value 2 at index 1 and fails the static_assert at compile time.
    for (size_t i = 0; i < sizeof kCommandDescriptions / sizeof kCommandDescriptions[0]; ++i)
        if (static_cast<size_t>(kCommandDescriptions[i].command) != i) return false;
    return true;
}
static_assert(InCommandOrder() && sizeof kCommandDescriptions / sizeof kCommandDescriptions[0] == 3);

}  // namespace

// The command must be one of the three enumerators; its underlying value is used as the index,
// which the static_assert above keeps in range.
const TCommandDescription& Describe(TCommand command) {
    return kCommandDescriptions[static_cast<size_t>(command)];
}
