/*
 * topValue needs only this header; topSum also needs Top.cpp linked.
 */
#pragma once
inline int topValue() { return 3; }
int topSum();
