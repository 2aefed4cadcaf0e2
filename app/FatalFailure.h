// A failure that ends the run before the story does: the program ran out of
// memory, or something inside it went wrong. The player gets a message to
// act on (a box, standard error and a `fatal` trace line) and the process a
// status that is not success.
#pragma once

#include "platform/Host.h"

#include <exception>

// Exit statuses of the run (the README's table lists them all).
constexpr int kStatusOutOfMemory = 6;    // memory ran out (or a size beyond any memory was asked for)
constexpr int kStatusInternalFault = 5;  // any other failure that ends the run

// Tells the player about the exception that ended the run and returns the
// exit status for it. `host` may be null (before the host exists).
int reportFatalFailure(plat::Host* host, std::exception_ptr failure);
