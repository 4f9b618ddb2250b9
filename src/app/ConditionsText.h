#pragma once
// The conditions-of-use text shown before the bridge is first put to work.
#include <string>

// The text's HTML, without the colour tag that wraps it when shown.
std::wstring ConditionsTextHtml();
