#pragma once

#include <QString>

// The window is laid out for Tahoma and the printout for Arial, fonts that come with Windows. Where one of
// them is missing (under Wine, or on a system without it), a stand-in takes its place: Liberation Sans has
// Arial's metrics, DejaVu Sans stands in for Tahoma. A stand-in the system lacks too is registered for this
// run from the font files in `folder` (the programs pass the "fonts" folder beside them); nothing is installed.
// Where the system has Arial and Tahoma, as on Windows, or maps them itself, as fontconfig does, nothing changes.
// Needs the application object; returns the families that now stand in for a missing one.
QStringList standInForMissingFonts(const QString& folder);
