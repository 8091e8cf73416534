// The subcommands of korva-host. Each takes the arguments after its name and
// returns the process exit code.
#pragma once

namespace korva::host {

int DemoDbCommand(int argc, char** argv);
int RunCommand(int argc, char** argv);
int ReportCommand(int argc, char** argv);
int UserCommand(int argc, char** argv);

}  // namespace korva::host
