#pragma once

#include <memory>

namespace zarvo {

class CatalogDao;

// The sync side's handle on the catalogue's data access. It offers nothing
// yet: the till reads the catalogue through PosCatalogRepository.
class CatalogRepository {
public:
    explicit CatalogRepository(std::shared_ptr<CatalogDao> dao) : m_dao(std::move(dao)) {}

private:
    std::shared_ptr<CatalogDao> m_dao;
};

} // namespace zarvo
