#pragma once
// The props tab of the store: the held freeze-all and kill-all props and the offers
// bought with gems (kOffers, one row each).
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"

class StoreProps : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static eng::RefPtr<StoreProps> create();

    /// One row of the offer table: a pack of one prop for gems.
    struct Offer {
        bool frozen; ///< freeze-all, else kill-all
        const char* icon;
        const char* name;
        int quantity;
        int price;
    };
    static const Offer kOffers[];
    static const int kOfferCount;
    static constexpr int kFrozenLabelTag = 9, kKillallLabelTag = 10;
    static constexpr int kIconTag = 0, kQuantityTag = 1, kNameTag = 2, kMenuTag = 3, kButtonTag = 0,
                         kPriceTag = 0;

    void buyCallBack(eng::Ref* sender);

    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::RefPtr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    const char* typeName() const override { return "StoreProps"; }

    eng::TableView* getTable() const { return table_.get(); }
    ~StoreProps() override;

private:
    StoreProps() = default;
    ENG_ALLOW_CREATE
    bool initProps();
    eng::RefPtr<eng::TableViewCell> newCell();
    void fillCell(eng::TableViewCell* cell, const Offer& offer);
    eng::RefPtr<eng::Node> buttonImage(eng::Size size, bool pressed);

    eng::Size winSize_;
    eng::RefPtr<eng::TableView> table_;
};
