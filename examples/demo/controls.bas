' The page script of controls.frm: it fills the page through its form objects.
#name = "Ann"
#agree = 1
#size = "L"
#fruit = "p"
#colour.additem "Black"
#colour = "Black"
#note = "Set by the page script"
#sum = #sum * 2
