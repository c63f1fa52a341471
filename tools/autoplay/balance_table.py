#!/usr/bin/env python3
"""Markdown table of a campaign's JSON (vorelund_autoplay --json) for docs/balance.md.
Usage: tools/autoplay/balance_table.py CAMPAIGN.json"""
import json
import sys


def main():
    rows = json.load(open(sys.argv[1]))
    print("| level | tries | won | stars | accuracy | durability | coins | gems | battle s | waves | monsters | grades after | bought |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for r in rows:
        print("| %d | %d | %s | %d | %.3f | %.2f | %d | %d | %.0f | %d | %d | %s | %s |" % (
            r["level"], r["tries"], "yes" if r["won"] else "**no**", r["stars"], r["accuracy"],
            r["durability"], r["coins"], r["gems"], r["gameSeconds"], r["waves"], r["monsters"],
            r["grades"], ", ".join(r["bought"])))
    won = sum(1 for r in rows if r["won"])
    within3 = sum(1 for r in rows if r["won"] and r["tries"] <= 3)
    three = sum(1 for r in rows if r["stars"] == 3)
    print()
    print("Won %d of %d levels (%d within 3 tries), %d with 3 stars; %d coins and %d gems picked up; "
          "%.0f s of battle." % (won, len(rows), within3, three, sum(r["coins"] for r in rows),
                                 sum(r["gems"] for r in rows), sum(r["gameSeconds"] for r in rows)))


if __name__ == "__main__":
    main()
