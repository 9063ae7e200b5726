// Declares top's function itself, with no include, and calls it: the linker would find it in top.
int topSum();
int declarerValue() { return topSum(); }
// Its own functions, declared before they are defined, and one of base's, which lies below.
int declarerTwice();
int baseTwice();
int declarerTwice() { return 2 * declarerValue() + baseTwice(); }
