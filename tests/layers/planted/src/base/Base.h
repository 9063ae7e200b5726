/*
 * Supplies the 1 that baseTwice doubles, inline so that several sources may include it.
 */
#pragma once
inline int baseValue() { return 1; }
