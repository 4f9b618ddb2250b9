#pragma once
// The message dialog's printer on Windows: the system's printer set-up dialog, owned by the
// message's window and centred over it, then the message laid out on the chosen printer's device
// context and sent as one document.

// Installs it as the message dialog's printer (dialogs::SetMessagePrinter).
void InstallMessagePrinter();
