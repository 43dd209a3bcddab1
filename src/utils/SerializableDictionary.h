#pragma once
// A map that also carries its pairs as two parallel arrays, for serialisers
// that cannot write maps. The map enumerates in insertion order.

#include <optional>
#include <utility>
#include <vector>

#include "utils/OrderedMap.h"

namespace Verdalune::Utils {

template <class K, class V>
class SerializableDictionary : public OrderedMap<K, V> {
public:
    std::optional<std::vector<K>> m_keys;
    std::optional<std::vector<V>> m_values;

    SerializableDictionary() = default;
    explicit SerializableDictionary(const OrderedMap<K, V>& other) { CopyFrom(other); }

    void CopyFrom(const OrderedMap<K, V>& other) {
        if (&other == this) return;
        this->Clear();
        for (const auto& [k, v] : other) this->Set(k, v);
    }

    void OnBeforeSerialize() {
        m_keys.emplace();
        m_values.emplace();
        for (const auto& [k, v] : *this) {
            m_keys->push_back(k);
            m_values->push_back(v);
        }
    }

    void OnAfterDeserialize() {
        if (!m_keys || !m_values || m_keys->size() != m_values->size()) return;
        this->Clear();
        for (std::size_t i = 0; i < m_keys->size(); ++i) this->Set((*m_keys)[i], (*m_values)[i]);
        m_keys.reset();
        m_values.reset();
    }
};

} // namespace Verdalune::Utils
