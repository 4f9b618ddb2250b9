#pragma once
// The main window's JSON object from which telescopes.json is written: none until the first
// update, then kept from one update to the next.
#include <nlohmann/json.hpp>

#include <optional>

extern std::optional<nlohmann::json> js;
