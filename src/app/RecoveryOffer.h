#pragma once

#include "app/RecoveryStore.h"

#include <optional>

class AnfrageNotebook;
class Inquiry;
class Prompts;

// The offer of one copy: when it was written, which file it belongs to (or that it is a new inquiry), the
// institution and the first words of the problem description, and what each answer does. number and count tell
// the copies apart when several are offered one after another.
QString recoveryQuestion(const RecoveryCopy& copy, const Inquiry& contents, int number, int count);

// The message for a copy that cannot be read: the copy, the reason, and where the copy went (movedTo; nullopt when
// it could not be moved and stays where it was).
QString unreadableCopyMessage(const RecoveryCopy& copy, const QString& reason, const std::optional<QString>& movedTo);

// Offers each copy that no running program owns, newest first, one after another, until one is restored. Each copy
// is read and shown in notebook first, so that its question can say which inquiry it holds: a restored copy stays and
// becomes this program's own copy, which is returned. Verwerfen deletes a copy; Esc leaves it for a later start,
// as are the copies not asked about. A copy that cannot be read is set aside with a message and never deleted.
// Unless a copy is restored, notebook is left reset.
std::optional<RecoveryCopy> offerRecoveryCopy(RecoveryStore& store, Prompts& prompts, AnfrageNotebook& notebook);
