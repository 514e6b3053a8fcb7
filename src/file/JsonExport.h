#pragma once

#include <QByteArray>

class Inquiry;

// The fields of sheets 1 to 7 of the inquiry, as UTF-8 JSON with one field per line:
// {"sheets": [{"name": "tsStamm", "fields": [{"name", "kind", "value", "enabled"}, ...]}, ...]}
// with the sheets in notebook order and the fields in enumeration order. The value is the text (memo lines joined
// by CR LF) or, for check boxes and radio buttons, true or false. The two "Sonstiges" memos add "color", their
// background as "#rrggbb".
QByteArray inquiryJson(const Inquiry& inquiry);
