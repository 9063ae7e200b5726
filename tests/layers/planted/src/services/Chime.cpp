/*
 * Hands every caller one shared Chime, built on first use.
 */
#include "services/Chime.h"
Chime& chime()
{
    static Chime silent;
    return silent;
}
