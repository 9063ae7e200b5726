#pragma once
// A key and a value that compare by key only: a BTree of MapNode elements is the system's map.
// The value is always a counted handle; it never takes part in a comparison.

template <class K, class V>
class MapNode {
public:
    using KeyType = K;
    using ValueType = V;

    explicit MapNode(const K& key) : mKey(key), mValue() {}
    MapNode(const K& key, const V& value) : mKey(key), mValue(value) {}
    MapNode(const MapNode& other) : mKey(other.mKey), mValue(other.mValue) {}
    ~MapNode() = default;  // Members go in reverse order: the value, then the key.

    MapNode& operator=(const MapNode& other)
    {
        if (&other != this) {
            mKey = other.mKey;
            mValue = other.mValue;
        }
        return *this;
    }

    bool operator==(const MapNode& other) const { return &other == this || mKey == other.mKey; }
    bool operator<(const MapNode& other) const { return &other != this && mKey < other.mKey; }

    K mKey;
    V mValue;
};

// Tells the tree whether its element is a MapNode, and if so of which key and value.
struct NotAMapType {};

template <class T>
struct MapTraits {
    static constexpr bool kIsMap = false;
    using Key = NotAMapType;
    using Value = NotAMapType;
};

template <class K, class V>
struct MapTraits<MapNode<K, V>> {
    static constexpr bool kIsMap = true;
    using Key = K;
    using Value = V;
};
