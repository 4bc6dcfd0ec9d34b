#pragma once

// The ordering engine that every window calls: renumbering (renumbering.h) and the moves
// of channels and groups (moves.h), on the open playlist or on any copy of it.
//
// The order model:
// - Playlist.broj is a channel's place in the whole playlist, one running number 1..N.
//   Each group's channels form one block of consecutive numbers, the blocks in group
//   order; a group's channels are the rows carrying its name by the store's case rule.
// - Grupa.broj is a group's place, 1..n.
// - No operation leaves a number below 1, gives a channel a number another channel holds,
//   or moves a channel of a group other than the one it works on.
//
// Conventions of every operation:
// - It takes the database and, last, the table pair it works on (store::tables::live()
//   by default; a window working on a copy passes store::tables::second(), slot(k), ...).
// - Single rows are addressed by rowid; groups of channels by name.
// - It is one transaction: on failure nothing has changed and the result says why. Called
//   inside a window's own transaction it nests (a savepoint), so a command made of several
//   steps can still be undone as a whole.
// - It neither pumps events nor refreshes anything: the caller re-queries its views, and
//   may skip that when the result reports no changed rows.
#include "editing/moves.h"
#include "editing/ordering_result.h"
#include "editing/renumbering.h"
