// "Blank" is this program's word for a code up to the space.
#pragma once

#include <QChar>

// A blank is every code up to and including the space: the space, tab, CR, LF and the other control characters.
// A no-break space and every other visible character are not, so a text of only those still counts as written. The
// completeness check and the printout both trim with this, so that a field the check accepts also prints as filled.
constexpr bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}
