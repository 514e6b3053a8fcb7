#pragma once

#include <QString>
#include <QStringList>

// The window is laid out for Tahoma and the printout for Arial, fonts that come with Windows. Where the font
// database lacks one of them (under Wine, or on Qt's offscreen platform, which on Windows reads no system
// fonts), its files in the system's font folder are registered for this run; where there are none, a stand-in
// takes its place: Liberation Sans, which has Arial's metrics, and DejaVu Sans for Tahoma, registered from
// `standInFolder` (the programs pass the "fonts" folder beside them) unless the system has them. Nothing is
// installed. Where the system has Arial and Tahoma, or maps them itself as fontconfig does, nothing changes.
// Needs the application object; returns the families registered or substituted, for diagnostics.
QStringList standInForMissingFonts(const QString& standInFolder);
