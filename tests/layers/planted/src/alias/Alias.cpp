// Declares top's functions itself through a function type, with no include, and calls them: the
// linker would find them in top. The type an alias written with using, one of that alias, a
// decltype of a function and, at block scope, an alias written with typedef.
using AliasFn = int();
using AliasChain = AliasFn;
typedef int AliasTypedef();
AliasFn topSum;
AliasChain topTwice;
extern decltype(topSum) topThrice;
int aliasValue()
{
    AliasTypedef topFour;
    return topSum() + topTwice() + topThrice() + topFour();
}
// Its own function and one of base's, below it, declared through the alias are no fault, nor a
// pointer of the function type.
AliasFn aliasOwn;
AliasFn baseTwice;
AliasFn* const aliasPointer = &topSum;
int aliasOwn() { return aliasValue() + baseTwice() + aliasPointer(); }
