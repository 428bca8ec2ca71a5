#pragma once

// Settles what the toolkit would otherwise do to the machine on its own
// account; runs before the toolkit's application object exists.
void prepareProcessEnvironment();
