// How the commands open the database they name, and ask for a password.
#pragma once
#include <string>

#include "dbe/Engine.h"

namespace korva::host {

// The options for opening `db`, which must exist (a command never makes a
// database by opening it). For a server URL that carries no password of its
// own, the settings' PASSWORD (KORVA_PASSWORD) goes with it when the URL is
// the settings' SERVER NAME or logs in as their USER NAME; otherwise the
// client library's own means give one (PGPASSFILE, ~/.pgpass).
dbe::ConnectOptions ConnectOptionsFor(const std::string& db);

// A password typed on the terminal (standard input), not shown while typed:
// `prompt` on standard error, and with `confirm` a second time to compare.
// Without a terminal, the first line of standard input. Raises Exception when
// there is none or the two differ.
std::string ReadPassword(const std::string& prompt, bool confirm);

}  // namespace korva::host
