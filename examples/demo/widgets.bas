' A tree of stock, a slider and a spin under two tabs, and a modal frame with its close box.
fruit = #stock.addnode("Fruit", 0)
a = #stock.addnode("Apples", fruit)
a = #stock.addnode("Pears", fruit)
a = #stock.addnode("Plums", fruit)
nuts = #stock.addnode("Nuts", 0)
a = #stock.addnode("Almonds", nuts)
a = #stock.addnode("Walnuts", nuts)
a = #stock.addnode("Tools", 0)

sub stock_Change
  #status = "Node " + #stock.nodename$(#stock.curnode)
endsub

sub stock_Expanded
  #status = #stock.nodename$(#stock.curnode) + " opened"
endsub

sub stock_Collapsed
  #status = #stock.nodename$(#stock.curnode) + " closed"
endsub

sub tabs_Change
  #status = "Tab " + format$("%1.0", #tabs.curtab + 1)
endsub

sub level_Change
  #levelnote = "Level " + format$("%1.0", #level)
endsub

sub boxes_Change
  #boxnote = format$("%1.0", #boxes) + " boxes"
endsub

sub details_Click
  #dlg.show
endsub

sub done_Click
  #dlg.hide
  #status = "Details done"
endsub

sub dlg_CANCEL
  #dlg.hide
  #status = "Details closed"
endsub
