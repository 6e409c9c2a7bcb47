' The lists page: a list, a full list, a grid and a look-up field, each filled by SQL from the
' fruit table of the application's database (made here the first time). Choosing in the list or
' the full list, or a grid cell, shows what was chosen below them. The list's items and a grid
' column carry pictures cut from tiles.bmp; the dearer fruit's prices are marked in the grid.
r = db_exec("create table if not exists fruit (id integer primary key, name text, price real)", 0)
r = db_exec("insert into fruit (id, name, price) select * from (values (1, 'Apple', 0.5), (2, 'Banana', 0.25), (3, 'Cherry', 4), (4, 'Damson', 2.2), (5, 'Elderberry', 3.1), (6, 'Fig', 0.8)) where not exists (select 1 from fruit)", 0)
r = getimage(pics$, 0, 0, 8, 8, 2, 1, "!tiles.bmp")
#fruit.setimage pics$
#fruit.sql = "select id, name, 1 + id % 2 from fruit order by name"
#fruit = "3"
#basket.sql = "select id, name || ' at ' || price from fruit where price >= 1 order by price"
#grid.sql = "select id as No, name as Fruit, printf('%.2f', price) as Price from fruit order by id"
#grid.fldwidth(0) = 30
#grid.fldwidth(1) = 120
#grid.fldwidth(2) = 60
#grid.setimage pics$
for i = 0 to #grid.rowcount - 1
  #grid.CellImage(i, 0) = 1 + i % 2
  if #grid(i, 2) >= 2 then
    #grid.CellBG(i, 2) = 0xFDF7
    #grid.CellFG(i, 2) = 0xB000
    #grid.CellStyle(i, 2) = 0x48
  endif
next
#grid.CellBG(1, 1) = 0xFFFF
#grid.CellGrad(1, 1) = 0x07FF
#grid.CellGDir(1, 1) = 3
#pick = "5"

sub fruit_Change()
  #status = "List: " + #fruit.itemlabel$(#fruit.selidx)
endsub

sub basket_Change()
  #status = "Full list: " + #basket.itemlabel$(#basket.selidx)
endsub

sub grid_Click()
  #status = "Grid: " + #grid$(#grid.selrow, 1)
endsub
