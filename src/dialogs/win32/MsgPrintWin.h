#pragma once
// The message dialog's printer on Windows: the system's printer set-up dialog, owned by the
// message's window and centred over it, then the message laid out on the chosen printer's device
// context and sent as one document. The set-up dialog opens with the printer chosen last, unless
// printing on it failed in any way (dialogs::PrintMessage has it forgotten): then it opens on the
// system's default printer.

// Installs it as the message dialog's printer (dialogs::SetMessagePrinter).
void InstallMessagePrinter();
