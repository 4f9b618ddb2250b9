#pragma once
// The functions the dialogs' window layer installs (src/dialogs/win32/DialogsWin.h), each replaced
// for a scope.
#include "dialogs/DialogPlacement.h"
#include "dialogs/MenuPainting.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/MsgPrint.h"
#include "support/Scoped.h"

namespace support {

using ScopedMsgHtmlMeasurer = ScopedValue<THtmlHeightMeasurer, &SetMsgHtmlMeasurer>;
using ScopedMessagePrinter = ScopedValue<dialogs::TMessagePrinter, &dialogs::SetMessagePrinter>;
using ScopedTextWidthMeasure = ScopedValue<dialogs::TTextWidthMeasure, &dialogs::SetTextWidthMeasure>;
using ScopedMenuKeyPress = ScopedValue<TMenuKeyPress, &SetMenuKeyPress>;

}  // namespace support
