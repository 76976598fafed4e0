#pragma once

namespace vantor {

// Runs the background application until it is asked to quit; returns the exit status.
int runApplication(int argc, char** argv);

} // namespace vantor
