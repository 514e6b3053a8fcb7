#pragma once

class QMimeData;

// Whether pasted data may be handed to Qt's text controls. On Qt 6.4 they read the first format of the data without
// looking whether there is one, so data without any format (what X11 hands out when nobody owns the clipboard or
// the primary selection, as right after logging in) crashes every QPlainTextEdit and QTextEdit it is pasted into.
bool hasPasteableData(const QMimeData* source);
