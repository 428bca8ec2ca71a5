/*
 * Runs the start-up block Project1 through TApplication::Execute, whose result becomes the exit
 * code.
 */
#include "Project1.h"
#include "TApplication.h"

int main()
{
    return TApplication::Execute(Project1);
}
