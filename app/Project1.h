#pragma once

// The entry block: the start-up order of the program.
void Project1();
