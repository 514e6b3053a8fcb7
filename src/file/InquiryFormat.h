#pragma once

// Form vocabulary: the file's element and attribute names (ANFRAGE, panel, name, value, Text).

// Names and fixed texts of the inquiry file, shared by the writer and the reader.
namespace InquiryFormat {

inline constexpr char Root[] = "ANFRAGE";
inline constexpr char Namespace[] = "de.pexal.anfrage";
inline constexpr char Version[] = "1.0";
inline constexpr char Panel[] = "panel";
inline constexpr char Text[] = "Text";

inline constexpr char XmlnsAttribute[] = "xmlns";
inline constexpr char VersionAttribute[] = "version";
inline constexpr char NameAttribute[] = "name";
inline constexpr char ValueAttribute[] = "value";

inline constexpr char Checked[] = "Ja";
inline constexpr char Unchecked[] = "Nein";

// Shown when the root is not ANFRAGE with version 1.0.
inline constexpr char ForeignFormatMessage[] = "Unbekanntes Dateiformat: Knoten ANFRAGE mit Version 1.0 erwartet";

} // namespace InquiryFormat
