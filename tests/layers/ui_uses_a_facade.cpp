// Built by the test ui_reaches_the_engine_through_facades_only: what ui/ may
// include builds.
#include "TWebBrowser.h"

int FacadeProbe()
{
    return sizeof(TWebBrowser) > 0 ? 0 : 1;
}
