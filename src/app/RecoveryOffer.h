#pragma once

#include "app/RecoveryStore.h"

#include <optional>

class Prompts;

// "Es wurde eine nicht gespeicherte Anfrage gefunden (Stand: <Datum Uhrzeit>). Wiederherstellen?"
QString recoveryQuestion(const QDateTime& savedAt);

// Asks about each copy that no running program owns, newest first: the first one answered Ja becomes this
// program's own copy and is returned; each one answered Nein is deleted. Copies not asked about stay for a later
// start.
std::optional<RecoveryCopy> offerRecoveryCopy(RecoveryStore& store, Prompts& prompts);
